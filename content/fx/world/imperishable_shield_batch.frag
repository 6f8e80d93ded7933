// A hexagonal shield shell: a bright rim with a soft inner glow and a faint honeycomb fill,
// flaring at once and fading out over its life.
in vec4 v_color;
in vec2 v_local;
in float v_progress;
out vec4 frag_color;

float hexagon(vec2 p) {
    p = abs(p);
    return max(dot(p, vec2(0.8660254, 0.5)), p.y);
}

void main() {
    float t = v_progress;
    float d = hexagon(v_local) * 2.0;  // 1 on the shell
    float rim = exp(-pow((d - 1.0) / 0.07, 2.0));
    float glow = exp(-pow((d - 1.0) / 0.28, 2.0)) * 0.45;
    float inside = d < 1.0 ? 0.12 + 0.1 * step(0.5, fract(v_local.x * 6.0 + v_local.y * 3.5)) : 0.0;
    float flash = exp(-t * 9.0);
    float fade = pow(1.0 - t, 1.4);
    vec3 shell = mix(vec3(0.35, 0.8, 1.0), vec3(0.95, 1.0, 1.0), rim * 0.7 + flash * 0.5);
    float alpha = (rim + glow + inside * (0.6 + flash)) * fade * v_color.a;
    frag_color = vec4(shell, clamp(alpha, 0.0, 1.0));
}
