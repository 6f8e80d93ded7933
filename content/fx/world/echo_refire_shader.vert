// One echo refire star per instance, written once: the play's origin (transform), its colour
// with the size in px in alpha, target minus origin and start time (custom x, y, z), and a code
// plus the star's seed (custom w): 0..4 a particle's trail sample (4 the oldest, 0 the head),
// 10 a burst star, 20 a core star. The flight follows the legacy one: a short ballistic burst,
// a weave, then a spiral onto the target, where the burst and the core flare at the end.
in vec2 a_quad;
in vec4 a_row0;
in vec4 a_row1;
in vec4 a_color;
in vec4 a_custom;
uniform mat4 u_projection;
uniform mat3 u_transform;
uniform vec4 u_tint;
uniform float current_time;
uniform float animation_duration;
out vec2 v_uv;
out vec4 v_color;
out float v_textured;
out vec2 v_local;

const float PI = 3.14159265;

float h(float seed, float k) {
    return fract(sin(seed * 91.345 + k * 47.853) * 43758.5453);
}

vec2 flight(vec2 origin, vec2 target, float seed, float q) {
    float heading = h(seed, 1.0) * 2.0 * PI;
    vec2 velocity = vec2(cos(heading), sin(heading)) * mix(250.0, 520.0, h(seed, 2.0));
    float s = 0.18 * min(q, 0.2) / 0.2;
    vec2 burst = origin + velocity * s + vec2(0.0, 180.0) * s * s * 0.5;
    if (q <= 0.2) return burst;
    vec2 delta = burst - target;
    float delay = 0.14 * h(seed, 3.0);
    float m = clamp(((q - 0.2) / 0.8 - delay) / max(0.01, 1.0 - delay), 0.0, 1.0);
    float radius = length(delta) * (1.0 - smoothstep(0.0, 1.0, m));
    vec2 dir = length(delta) > 0.0 ? normalize(delta) : vec2(0.0, -1.0);
    if (m > 0.38) {
        float turn = (h(seed, 4.0) < 0.5 ? -1.0 : 1.0) * mix(1.2, 1.8, h(seed, 5.0)) * 2.0 * PI *
                     smoothstep(0.0, 1.0, (m - 0.38) / 0.62);
        dir = vec2(cos(turn) * dir.x - sin(turn) * dir.y, sin(turn) * dir.x + cos(turn) * dir.y);
    }
    vec2 at = target + dir * radius;
    if (m <= 0.38) {
        float w = m / 0.38;
        at += vec2(-dir.y, dir.x) * sin(2.0 * PI * w + h(seed, 6.0) * 2.0 * PI) * mix(15.0, 35.0, h(seed, 7.0)) * (1.0 - w);
    }
    return at;
}

void main() {
    float code = floor(a_custom.w);
    float seed = fract(a_custom.w);
    float age = current_time - a_custom.z;
    float duration = max(animation_duration, 0.001);
    float p = clamp(age / duration, 0.0, 1.0);
    vec2 origin = vec2(a_row0.w, a_row1.w);
    vec2 target = origin + a_custom.xy;
    float size = a_color.a;
    float alpha = 1.0;
    vec2 at = origin;
    float rotation = h(seed, 8.0) * 2.0 * PI + mix(-8.0, 8.0, h(seed, 9.0)) * age;
    if (code < 5.0) {
        float q = max(0.0, p - 0.022 * code);
        at = flight(origin, target, seed, q);
        size *= code < 0.5 ? 1.0 : 0.62;
        alpha = (code < 0.5 ? 1.0 : (1.0 - 0.18 * code) * 0.32) * (1.0 - smoothstep(0.94, 1.0, q));
    } else if (code < 15.0) {
        float b = (p - 0.82) / 0.18;
        float angle = h(seed, 10.0) * 2.0 * PI;
        at = target + vec2(cos(angle), sin(angle)) * b * (45.0 + 32.0 * h(seed, 11.0));
        size *= 1.0 - b;
        alpha = b >= 0.0 ? 1.0 - b : 0.0;
        rotation = angle + 4.0 * b;
    } else {
        float g = clamp((p - 0.52) / 0.3, 0.0, 1.0);
        float b = clamp((p - 0.82) / 0.18, 0.0, 1.0);
        at = target;
        size *= 0.6 + 1.6 * g;
        alpha = 0.85 * g * (1.0 - b);
    }
    bool alive = age >= 0.0 && age < duration && size > 0.0 && alpha > 0.0;
    float c = cos(rotation);
    float s = sin(rotation);
    vec2 corner = vec2(c * a_quad.x - s * a_quad.y, s * a_quad.x + c * a_quad.y) * size;
    vec2 local = alive ? at + corner : vec2(0.0);
    vec3 screen = u_transform * vec3(local, 1.0);
    v_uv = a_quad + vec2(0.5);
    v_color = vec4(a_color.rgb, alpha) * u_tint;
    v_textured = 1.0;
    v_local = a_quad;
    gl_Position = u_projection * vec4(screen.xy, 0.0, 1.0);
}
