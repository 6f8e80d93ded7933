// The pop's texture tinted from primary_color to secondary_color as it grows, brightened and
// faded out toward the end of its life.
in vec2 v_uv;
in vec4 v_color;
in float v_progress;
uniform sampler2D u_texture;
uniform vec4 primary_color;
uniform vec4 secondary_color;
uniform float brightness;
uniform float alpha_multiplier;
out vec4 frag_color;

void main() {
    float t = v_progress;
    vec4 texel = texture(u_texture, v_uv);
    vec3 tint = mix(primary_color.rgb, secondary_color.rgb, t);
    float fade = (1.0 - t) * (1.0 - t) * smoothstep(0.0, 0.08, t + 0.02);
    float alpha = texel.a * fade * clamp(alpha_multiplier, 0.0, 1.0) * v_color.a;
    frag_color = vec4(tint * brightness, alpha);
}
