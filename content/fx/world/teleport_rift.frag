// The rift line of a teleport: a seam across the middle of the quad that reaches line_length of
// the width from the centre out and parts, at its widest, to open_ratio of a third of the
// height; white at its core, cyan inside and violet at its lips, with a shimmer along it.
in vec2 v_uv;
in vec4 v_color;
uniform float line_length;
uniform float open_ratio;
out vec4 frag_color;

void main() {
    vec2 p = v_uv - vec2(0.5);
    float half_length = 0.5 * clamp(line_length, 0.0, 1.0);
    float open = clamp(open_ratio, 0.0, 1.0);
    // Tapered toward the ends, so the seam reads as a tear rather than a bar.
    float along = abs(p.x) / max(half_length, 0.0001);
    float reach = 1.0 - smoothstep(0.85, 1.0, along);
    float half_height = 0.18 * open * sqrt(max(1.0 - along * along, 0.0));
    float across = abs(p.y) / max(half_height, 0.0001);
    float body = (1.0 - smoothstep(0.7, 1.0, across)) * reach;
    float shimmer = 0.85 + 0.15 * sin(p.x * 48.0 + open * 9.0);
    vec3 violet = vec3(0.62, 0.32, 1.0);
    vec3 cyan = vec3(0.35, 0.9, 1.0);
    vec3 tint = mix(cyan, violet, smoothstep(0.25, 0.9, across));
    tint = mix(vec3(1.0), tint, smoothstep(0.0, 0.3, across));
    float alpha = body * shimmer * step(0.0001, half_length * open) * v_color.a;
    frag_color = vec4(tint * v_color.rgb, alpha);
}
