// The vortex sprites of a peg hit: the swirl texture twisted more toward the centre by
// swirl_strength and turned by spin_phase, tinted from primary_color at the rim to
// secondary_color at the core, scaled by brightness and faded by alpha_multiplier.
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform float spin_phase;
uniform float brightness;
uniform float alpha_multiplier;
uniform float swirl_strength;
uniform vec4 primary_color;
uniform vec4 secondary_color;
out vec4 frag_color;

void main() {
    vec2 p = v_uv - vec2(0.5);
    float r = length(p) * 2.0;
    float twist = swirl_strength * 3.0 * (1.0 - clamp(r, 0.0, 1.0)) + spin_phase * 0.25;
    float c = cos(twist);
    float s = sin(twist);
    vec2 q = vec2(c * p.x - s * p.y, s * p.x + c * p.y) + vec2(0.5);
    float swirl = texture(u_texture, q).a;
    vec3 tint = mix(secondary_color.rgb, primary_color.rgb, clamp(r * 1.2, 0.0, 1.0));
    float edge = 1.0 - smoothstep(0.82, 1.0, r);
    float alpha = clamp(swirl * 1.7, 0.0, 1.0) * edge * clamp(alpha_multiplier * 1.5, 0.0, 1.0) * v_color.a;
    frag_color = vec4(tint * brightness, alpha);
}
