in vec4 v_color;
in vec4 v_custom;
in vec2 v_local;
out vec4 frag_color;

void main() {
    float kind = v_custom.x;
    float shape;
    if (kind < 0.5) {
        // A streak: soft across, tapering to its tail.
        float across = 1.0 - abs(v_local.y) * 2.0;
        float along = smoothstep(-0.5, 0.2, v_local.x);
        shape = clamp(across, 0.0, 1.0) * along;
    } else if (kind < 1.5) {
        float d = length(v_local) * 2.0;
        shape = 1.0 - smoothstep(0.55, 1.0, d);
    } else {
        // A glint: a bright core with a four-pointed star.
        vec2 p = abs(v_local) * 2.0;
        float core = 1.0 - smoothstep(0.0, 0.35, length(p));
        float rays = max(1.0 - smoothstep(0.0, 0.08, p.x) , 0.0) * (1.0 - p.y)
                   + max(1.0 - smoothstep(0.0, 0.08, p.y), 0.0) * (1.0 - p.x);
        shape = clamp(core + rays, 0.0, 1.0);
    }
    frag_color = vec4(v_color.rgb, v_color.a * shape);
}
