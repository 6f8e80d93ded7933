// A soft droplet: the 16 px dot texture, tinted slime green.
in vec2 v_uv;
in vec4 v_color;
in vec2 v_local;
uniform sampler2D u_texture;
out vec4 frag_color;

void main() {
    vec4 dot_texel = texture(u_texture, v_uv);
    frag_color = vec4(v_color.rgb, v_color.a * dot_texel.a);
}
