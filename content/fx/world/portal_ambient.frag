// The portal's idle face: its picture drawn through an inward swirl that turns with time and
// brightens on a hit (hit_pulse).
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform float hit_pulse;
uniform float current_time;
out vec4 frag_color;

void main() {
    vec2 p = v_uv - vec2(0.5);
    float r = length(p) * 2.0;
    float twist = (1.0 - clamp(r, 0.0, 1.0)) * 2.4 + current_time * 0.9;
    float c = cos(twist);
    float s = sin(twist);
    vec2 q = vec2(c * p.x - s * p.y, s * p.x + c * p.y) * (0.92 + 0.08 * sin(current_time * 2.0)) + vec2(0.5);
    vec4 texel = texture(u_texture, q);
    float ring = exp(-pow((r - 0.82) / 0.08, 2.0));
    vec3 glow = vec3(0.45, 0.8, 1.0) * ring * (0.5 + hit_pulse);
    float edge = 1.0 - smoothstep(0.92, 1.0, r);
    frag_color = vec4(texel.rgb * (1.0 + 0.6 * hit_pulse) + glow, texel.a * edge * v_color.a);
}
