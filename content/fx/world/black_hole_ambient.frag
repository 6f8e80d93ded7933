// The black hole's idle face: a black event horizon ringed by a swirling violet accretion disk
// and a faint lensed halo, in a quad uv_scale times wider than the hole. spin_phase turns the
// disk, screen_swirl_strength twists it, distortion_strength bends the halo, hit_pulse flares it.
in vec2 v_uv;
in vec4 v_color;
uniform float spin_phase;
uniform float alpha_multiplier;
uniform float hit_pulse;
uniform float distortion_strength;
uniform float screen_swirl_strength;
uniform float uv_scale;
out vec4 frag_color;

void main() {
    vec2 p = (v_uv - vec2(0.5)) * 2.0 * max(uv_scale, 1.0) / 2.2;
    float r = length(p);
    float a = atan(p.y, p.x);
    float twist = a + spin_phase * 6.2831853 + screen_swirl_strength * 0.35 / (r + 0.3);
    float arms = 0.55 + 0.45 * cos(3.0 * twist - r * 4.0);
    float disk = exp(-pow((r - 0.78) / (0.22 + distortion_strength), 2.0)) * arms;
    float halo = exp(-pow((r - 1.25) / 0.5, 2.0)) * (0.18 + distortion_strength);
    float horizon = 1.0 - smoothstep(0.5, 0.56, r);
    vec3 violet = vec3(0.5, 0.16, 0.95);
    vec3 pink = vec3(1.0, 0.45, 0.9);
    vec3 color = mix(violet, pink, arms) * (1.0 + 1.2 * hit_pulse);
    float alpha = clamp(disk * (0.9 + 0.6 * hit_pulse) + halo, 0.0, 1.0);
    color = mix(color, vec3(0.0), horizon);
    alpha = max(alpha, horizon);
    float outside = 1.0 - smoothstep(2.0, 2.2, r);
    frag_color = vec4(color, alpha * outside * alpha_multiplier * v_color.a);
}
