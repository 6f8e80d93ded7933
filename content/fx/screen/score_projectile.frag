in vec4 v_color;
in vec4 v_custom;
in vec2 v_local;
out vec4 frag_color;

void main() {
    float shape = 1.0;
    if (v_custom.x > 0.5) {
        shape = 1.0 - smoothstep(0.3, 0.5, length(v_local));
    } else {
        shape = 1.0 - smoothstep(0.25, 0.5, abs(v_local.y));
    }
    frag_color = vec4(v_color.rgb, v_color.a * shape);
}
