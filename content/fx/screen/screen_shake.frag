// The finished picture, moved by the shake's offset in pixels.
in vec2 v_uv;
uniform sampler2D u_texture;
uniform vec2 shake_offset_px;
uniform vec2 viewport_size;
out vec4 frag_color;

void main() {
    vec2 size = max(viewport_size, vec2(1.0));
    vec2 uv = v_uv - vec2(shake_offset_px.x, -shake_offset_px.y) / size;
    frag_color = texture(u_texture, clamp(uv, vec2(0.0), vec2(1.0)));
}
