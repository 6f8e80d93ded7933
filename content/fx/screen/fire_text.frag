// The fire face of the mega score texts: the glyphs burn through three fire colours that
// flicker upward over time; "intensity" (0..1) says how much of the face is fire. The dark
// outline stays dark because the fire is weighted by the glyph's own brightness.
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

void main() {
    vec4 texel = mix(vec4(1.0), texture(u_texture, v_uv), v_textured);
    vec4 base = v_color * texel;
    vec2 p = gl_FragCoord.xy * 0.045;
    float heat = 0.5 + 0.3 * sin(p.y * 1.7 - current_time * speed * 2.0 + sin(p.x * 0.9) * 1.5)
                     + 0.2 * sin(p.x * 2.3 + current_time * speed);
    heat = clamp(heat, 0.0, 1.0);
    vec3 fire = heat > 0.5 ? mix(fire_color_2.rgb, fire_color_1.rgb, (heat - 0.5) * 2.0)
                           : mix(fire_color_3.rgb, fire_color_2.rgb, heat * 2.0);
    float bright = max(base.r, max(base.g, base.b));
    float amount = clamp(intensity, 0.0, 1.0) * bright;
    frag_color = vec4(mix(base.rgb, fire * (0.55 + 0.45 * bright), amount), base.a);
}
