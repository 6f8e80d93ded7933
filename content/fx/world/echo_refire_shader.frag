// An echo refire star: the batch's star texture in the star's colour.
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 frag_color;

void main() {
    vec4 texel = texture(u_texture, v_uv);
    frag_color = vec4(v_color.rgb, v_color.a * texel.a);
}
