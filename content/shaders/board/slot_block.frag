// Bucket cards and their top-reward triangles: the texture graded by the card's score grade
// (tint mixed in by its strength, then saturation and brightness) with an optional outline of
// "outline_px" texels around its opaque part. A strength of 0 with saturation and brightness 1
// leaves the texture's own colours.
in vec2 v_uv;
in vec4 v_color;
in float v_textured;
uniform sampler2D u_texture;
uniform vec4 outline_color;
uniform float outline_px;
uniform vec4 tint;
uniform float saturation;
uniform float brightness;
uniform float tint_strength;
out vec4 frag_color;

const vec3 LUMA = vec3(0.299, 0.587, 0.114);

vec3 graded(vec3 c) {
    float lum = dot(c, LUMA);
    // The tint keeps some of the texture's shading so the card does not go flat.
    vec3 toned = mix(c, tint.rgb * (0.5 + 0.5 * lum), tint_strength);
    float toned_lum = dot(toned, LUMA);
    toned = mix(vec3(toned_lum), toned, saturation) * brightness;
    return clamp(toned, 0.0, 1.0);
}

void main() {
    vec4 texel = v_textured > 0.5 ? texture(u_texture, v_uv) : vec4(1.0);
    vec4 body = vec4(graded(texel.rgb), texel.a);
    if (outline_px > 0.0 && v_textured > 0.5) {
        vec2 texel_step = outline_px / vec2(textureSize(u_texture, 0));
        float around = 0.0;
        for (int i = 0; i < 8; ++i) {
            float angle = float(i) * 0.78539816;
            vec2 offset = vec2(cos(angle), sin(angle)) * texel_step;
            around = max(around, texture(u_texture, v_uv + offset).a);
        }
        float edge_alpha = outline_color.a * around;
        float alpha = body.a + edge_alpha * (1.0 - body.a);
        vec3 rgb = alpha > 0.0 ? (body.rgb * body.a + outline_color.rgb * edge_alpha * (1.0 - body.a)) / alpha : body.rgb;
        body = vec4(rgb, alpha);
    }
    frag_color = body * v_color;
}
