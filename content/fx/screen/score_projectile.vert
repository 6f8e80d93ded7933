// 66 coded instances of one score projectile: 2 trail layers of 25 segments, 2 orb layers and
// 14 impact sparks, all placed from the path and the flight progress.
in vec2 a_quad;
in vec4 a_custom;
uniform mat4 u_projection;
uniform mat3 u_transform;
uniform vec4 u_tint;
uniform vec2 source_position;
uniform vec2 control_position_a;
uniform vec2 control_position_b;
uniform vec2 target_position;
uniform float trail_span;
uniform vec4 glow_color;
uniform vec4 core_color;
uniform float flight_progress;
out vec2 v_uv;
out vec4 v_color;
out float v_textured;
out vec4 v_custom;
out vec2 v_local;

vec2 bezier(float t) {
    float u = 1.0 - t;
    return source_position * (u * u * u) + control_position_a * (3.0 * u * u * t) +
           control_position_b * (3.0 * u * t * t) + target_position * (t * t * t);
}

void main() {
    int code = int(floor(a_custom.x * 65.0 + 0.5));
    float p = clamp(flight_progress, 0.0, 1.0);
    vec2 centre = bezier(p);
    vec2 corner = a_quad;
    vec4 colour = vec4(0.0);
    float shape = 0.0;  // 0 segment, 1 disc
    if (code < 50) {
        int layer = code / 25;
        float k = float(code - layer * 25);
        float t0 = clamp(p - trail_span * (1.0 - k / 25.0), 0.0, 1.0);
        float t1 = clamp(p - trail_span * (1.0 - (k + 1.0) / 25.0), 0.0, 1.0);
        vec2 a = bezier(t0);
        vec2 b = bezier(t1);
        vec2 d = b - a;
        float len = length(d);
        vec2 dir = len > 0.0001 ? d / len : vec2(1.0, 0.0);
        float head = (k + 1.0) / 25.0;
        float width = (layer == 0 ? 24.0 : 7.0) * head;
        centre = (a + b) * 0.5;
        corner = dir * a_quad.x * (len + width * 0.5) + vec2(-dir.y, dir.x) * a_quad.y * width;
        vec4 tint = layer == 0 ? glow_color : core_color;
        colour = vec4(mix(tint.rgb * 0.5, mix(tint.rgb, vec3(1.0), 0.5 * float(layer)), head), tint.a * head);
        if (p >= 1.0 || len <= 0.0001) {
            colour.a = 0.0;
        }
    } else if (code < 52) {
        float radius = code == 50 ? 16.0 : 7.0;
        corner = a_quad * radius * 2.0;
        colour = code == 50 ? glow_color : core_color;
        shape = 1.0;
        if (p >= 1.0) {
            colour.a = 0.0;
        }
    } else {
        // Sparks flung from the point of impact once the orb arrives.
        float i = float(code - 52);
        float angle = i * 2.39996;
        float burst = clamp((p - 0.9) / 0.1, 0.0, 1.0);
        centre = target_position + vec2(cos(angle), sin(angle)) * 26.0 * burst;
        corner = a_quad * 5.0;
        colour = vec4(core_color.rgb, core_color.a * burst * (1.0 - burst * 0.5));
        shape = 1.0;
    }
    vec3 screen = u_transform * vec3(centre + corner, 1.0);
    v_uv = a_quad + vec2(0.5);
    v_color = colour * u_tint;
    v_textured = 0.0;
    v_custom = vec4(shape, 0.0, 0.0, 0.0);
    v_local = a_quad;
    gl_Position = u_projection * vec4(screen.xy, 0.0, 1.0);
}
