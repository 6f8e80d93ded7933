// A bolt element's cross-section: a soft amber glow round a pale yellow-white core for the path,
// a thinner orange line with a pale core for branches, a plain streak for sparks.
in vec4 v_color;
in vec2 v_local;
in float v_kind;
out vec4 frag_color;

void main() {
    float cross = abs(v_local.y) * 2.0;
    if (v_kind > 1.5) {
        frag_color = vec4(v_color.rgb, v_color.a * (1.0 - smoothstep(0.6, 1.0, cross)));
        return;
    }
    float core_width = v_kind > 0.5 ? 0.22 : 0.17;
    float core = 1.0 - smoothstep(core_width * 0.5, core_width, cross);
    float middle = 1.0 - smoothstep(0.3, 0.48, cross);
    float glow = exp(-cross * cross * 5.0);
    vec3 pale = vec3(1.0, 0.98, 0.86);
    vec3 gold = vec3(1.0, 0.82, 0.3);
    vec3 rgb = mix(mix(v_color.rgb, gold, middle), pale, core);
    float alpha = max(max(glow * 0.45, middle * 0.7), core * 0.95) * v_color.a;
    frag_color = vec4(rgb, alpha);
}
