// Soft round sparks for the legacy score particles: bright centre, glowing edge.
in vec2 v_uv;
in vec4 v_color;
out vec4 frag_color;

void main() {
    float d = length(v_uv - vec2(0.5)) * 2.0;
    float core = 1.0 - smoothstep(0.0, 0.45, d);
    float halo = 1.0 - smoothstep(0.3, 1.0, d);
    vec3 colour = mix(v_color.rgb, vec3(1.0), core * 0.6);
    frag_color = vec4(colour, v_color.a * clamp(core + halo * 0.6, 0.0, 1.0));
}
