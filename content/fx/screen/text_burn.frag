// Fire over glyphs: three colours climbing the text, stronger with "intensity" (0..1).
in vec2 v_uv;
in vec4 v_color;
in float v_textured;
uniform sampler2D u_texture;
uniform float intensity;
uniform vec4 fire_color_1;
uniform vec4 fire_color_2;
uniform vec4 fire_color_3;
uniform float speed;
uniform float current_time;
out vec4 frag_color;

float wave(vec2 p) {
    return 0.5 + 0.25 * sin(p.x * 23.0 + p.y * 7.0 + current_time * speed)
               + 0.25 * sin(p.x * 11.0 - p.y * 17.0 - current_time * speed * 1.3);
}

void main() {
    vec4 texel = mix(vec4(1.0), texture(u_texture, v_uv), v_textured);
    vec4 base = v_color * texel;
    float heat = clamp(wave(v_uv) * (1.0 - v_uv.y * 0.6), 0.0, 1.0);
    vec3 fire = heat > 0.5 ? mix(fire_color_2.rgb, fire_color_1.rgb, (heat - 0.5) * 2.0)
                           : mix(fire_color_3.rgb, fire_color_2.rgb, heat * 2.0);
    frag_color = vec4(mix(base.rgb, fire * max(base.r, 0.6), clamp(intensity, 0.0, 1.0) * 0.85), base.a);
}
