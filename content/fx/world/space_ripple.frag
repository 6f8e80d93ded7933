// A space peg's ripple ring, one instance a ring: three bands round one circle (a wide faint
// glow, a middle band and a thin line, each with a one-px soft edge) laid over each other as if
// drawn in turn. Custom floats: the radius, the line width and one px, all in halves of the quad,
// then the look's glow strength; the colour's alpha is the ring's fade.
in vec4 v_color;
in vec4 v_custom;
in vec2 v_local;
out vec4 frag_color;

float band(float d, float half_width, float px) {
    return clamp((half_width + px - d) / px, 0.0, 1.0);
}

void main() {
    float d = abs(length(v_local) * 2.0 - v_custom.x);
    float width = v_custom.y;
    float px = max(v_custom.z, 0.0001);
    float fade = v_color.a;
    float glow = band(d, width * 2.9, px) * fade * v_custom.w * 0.32;
    float middle = band(d, width * 1.5, px) * fade * v_custom.w * 0.58;
    float line = band(d, width * 0.5, px) * fade * 0.58;
    float clear = (1.0 - glow) * (1.0 - middle) * (1.0 - line);
    frag_color = vec4(v_color.rgb, 1.0 - clear);
}
