// A redirect pulse on a quad spanning its chord (x) and a 48 px band (y): a bright head runs
// along an arc bent to one side (custom y: 0 for -1, 1 for +1) by the curve strength (custom z),
// leaving a fading trail; custom x is its progress 0..1.
in vec4 v_color;
in vec4 v_custom;
in vec2 v_local;
out vec4 frag_color;

void main() {
    float progress = v_custom.x;
    float side = v_custom.y > 0.5 ? 1.0 : -1.0;
    float strength = v_custom.z;
    float u = v_local.x + 0.5;
    float curve = side * strength * sin(3.14159265 * u);
    float distance_to_arc = abs(v_local.y - curve);
    float line = exp(-pow(distance_to_arc / 0.05, 2.0));
    float head_at = progress * 1.15;
    float behind = head_at - u;
    float trail = behind >= 0.0 ? exp(-behind * 5.0) : exp(behind * 60.0);
    float head = exp(-pow((u - head_at) / 0.04, 2.0)) * exp(-pow(distance_to_arc / 0.1, 2.0));
    float fade = 1.0 - smoothstep(0.75, 1.0, progress);
    vec3 color = mix(vec3(0.65, 0.45, 1.0), vec3(1.0, 0.95, 1.0), head);
    float alpha = (line * trail * 0.85 + head) * fade * v_color.a;
    frag_color = vec4(color, clamp(alpha, 0.0, 1.0));
}
