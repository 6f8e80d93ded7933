// One relay bolt element per instance, written once: the bolt's origin (transform), target minus
// origin and start time (custom x, y, z) and its code plus a seed (custom w). Codes 0..47 are main
// segments, 100 + 3b + k the segments of branch b, 200..219 sparks (0..11 at the origin, the rest
// at the target). Each element rebuilds its piece of the jagged path from the seed and the flicker
// step (every 0.04 s), so the bolt flickers like the legacy one; it collapses outside its life.
in vec2 a_quad;
in vec4 a_row0;
in vec4 a_row1;
in vec4 a_custom;
uniform mat4 u_projection;
uniform mat3 u_transform;
uniform vec4 u_tint;
uniform float current_time;
uniform float bolt_lifetime;
out vec2 v_uv;
out vec4 v_color;
out float v_textured;
out vec2 v_local;
out float v_kind;

const float PI = 3.14159265;

float hash(float a, float b, float c) {
    return fract(sin(dot(vec3(a, b, c), vec3(12.9898, 78.233, 37.719))) * 43758.5453);
}

vec2 path_point(vec2 origin, vec2 delta, float n, float i, float seed, float flicker) {
    if (i <= 0.0) return origin;
    if (i >= n) return origin + delta;
    float d = max(length(delta), 0.0001);
    vec2 dir = delta / d;
    vec2 normal = vec2(-dir.y, dir.x);
    float t = i / n;
    float e = sin(PI * t);
    float side = (hash(seed, i, flicker) * 2.0 - 1.0) * 12.0;
    float along = (hash(seed + 0.31, i, flicker) * 2.0 - 1.0) * 3.0;
    return origin + delta * t + normal * side * e + dir * along * e;
}

void main() {
    float code = floor(a_custom.w);
    float seed = fract(a_custom.w);
    float age = current_time - a_custom.z;
    float life = max(bolt_lifetime, 0.001);
    bool alive = a_custom.w >= 0.0 && age >= 0.0 && age < life;
    float f = clamp(1.0 - age / life, 0.0, 1.0);
    float flicker = floor(max(age, 0.0) / 0.04);
    vec2 origin = vec2(a_row0.w, a_row1.w);
    vec2 delta = a_custom.xy;
    float d = length(delta);
    vec2 dir = d > 0.0001 ? delta / d : vec2(1.0, 0.0);
    float n = clamp(floor(d / 10.0), 4.0, 48.0);
    vec2 p0 = origin;
    vec2 p1 = origin;
    float width = 0.0;
    vec4 color = vec4(1.0);
    v_kind = 0.0;
    if (code < 100.0) {
        alive = alive && code < n && d > 0.01;
        p0 = path_point(origin, delta, n, code, seed, flicker);
        p1 = path_point(origin, delta, n, code + 1.0, seed, flicker);
        width = 14.0 * f;
        color = vec4(1.0, 0.72, 0.22, f);
    } else if (code < 200.0) {
        float b = floor((code - 100.0) / 3.0);
        float k = code - 100.0 - b * 3.0;
        alive = alive && hash(seed, b + 50.0, flicker) < 0.55 && d > 0.01;
        float at = 1.0 + floor(hash(seed, b + 70.0, flicker) * (n - 1.0));
        vec2 point = path_point(origin, delta, n, at, seed, flicker);
        float turn = hash(seed, b + 90.0, flicker) * 2.0 - 1.0;
        vec2 heading = vec2(cos(turn) * dir.x - sin(turn) * dir.y, sin(turn) * dir.x + cos(turn) * dir.y);
        float step_length = mix(20.0, 50.0, hash(seed, b + 110.0, flicker)) / 3.0;
        for (int s = 0; s < 3; ++s) {
            float fs = float(s);
            heading = normalize(heading + vec2(hash(seed, b, fs + flicker * 3.0) - 0.5,
                                               hash(seed + 0.5, b, fs + flicker * 3.0) - 0.5) * 0.8);
            vec2 next = point + heading * step_length;
            if (fs == k) {
                p0 = point;
                p1 = next;
            }
            point = next;
        }
        width = 4.0 * f;
        color = vec4(1.0, 0.5, 0.12, 0.8 * f);
        v_kind = 1.0;
    } else {
        float s = code - 200.0;
        bool at_origin = s < 12.0;
        float heading = at_origin ? atan(dir.y, dir.x) + (hash(seed, s, 1.0) * 2.0 - 1.0) * 0.6
                                  : hash(seed, s, 2.0) * 2.0 * PI;
        float speed = at_origin ? mix(120.0, 280.0, hash(seed, s, 3.0)) : mix(60.0, 180.0, hash(seed, s, 4.0));
        float spark_life = life * (at_origin ? mix(0.6, 1.0, hash(seed, s, 5.0)) : mix(0.48, 0.88, hash(seed, s, 6.0)));
        alive = alive && age < spark_life;
        vec2 velocity = vec2(cos(heading), sin(heading)) * speed;
        p1 = (at_origin ? origin : origin + delta) + velocity * age;
        p0 = p1 - normalize(velocity) * clamp(speed * 0.04, 2.0, 8.0);
        width = at_origin ? mix(1.5, 3.5, hash(seed, s, 7.0)) : mix(1.2, 2.8, hash(seed, s, 8.0));
        float fade = clamp((1.0 - age / spark_life) * f, 0.0, 1.0);
        color = (at_origin ? (hash(seed, s, 9.0) < 0.7 ? vec4(1.0, 0.7, 0.2, 1.0) : vec4(1.0, 0.95, 0.82, 1.0))
                           : (hash(seed, s, 10.0) < 0.5 ? vec4(1.0, 0.5, 0.12, 1.0) : vec4(1.0, 0.7, 0.2, 1.0)));
        color.a = 0.9 * fade;
        v_kind = 2.0;
    }
    vec2 along = p1 - p0;
    vec2 side = length(along) > 0.0001 ? normalize(vec2(-along.y, along.x)) : vec2(0.0, 1.0);
    // Round the ends a little so neighbouring segments overlap instead of leaving gaps.
    vec2 local = mix(p0, p1, a_quad.x + 0.5) + side * a_quad.y * width
               + normalize(along + vec2(0.0001)) * a_quad.x * width * 0.5;
    if (!alive) local = vec2(0.0);
    vec3 screen = u_transform * vec3(local, 1.0);
    v_color = color * u_tint;
    v_uv = a_quad + vec2(0.5);
    v_textured = 0.0;
    v_local = a_quad;
    gl_Position = u_projection * vec4(screen.xy, 0.0, 1.0);
}
