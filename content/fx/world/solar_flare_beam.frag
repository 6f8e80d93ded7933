// The solar flare's pieces: beams with a white-hot core in an orange glow, round flares, an
// expanding ring and spark streaks, all in sun colours.
in vec4 v_color;
in vec2 v_local;
in float v_kind;
out vec4 frag_color;

void main() {
    vec3 hot = vec3(1.0, 0.97, 0.82);
    vec3 sun = vec3(1.0, 0.62, 0.16);
    float shape;
    float core;
    if (v_kind < 0.5) {
        float cross = abs(v_local.y) * 2.0;
        shape = exp(-cross * cross * 3.5);
        core = 1.0 - smoothstep(0.15, 0.4, cross);
    } else if (v_kind < 1.5) {
        float r = length(v_local) * 2.0;
        shape = exp(-r * r * 4.0);
        core = 1.0 - smoothstep(0.0, 0.3, r);
    } else if (v_kind < 2.5) {
        float r = length(v_local) * 2.0;
        shape = exp(-pow((r - 0.85) / 0.08, 2.0));
        core = shape * 0.5;
    } else {
        float cross = abs(v_local.y) * 2.0;
        shape = 1.0 - smoothstep(0.5, 1.0, cross);
        core = 0.6;
    }
    frag_color = vec4(mix(sun, hot, core), shape * v_color.a);
}
