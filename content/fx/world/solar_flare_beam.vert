// One piece of a solar flare beam per instance, written once when the beam starts: the anchor
// (transform), a size in red, (vector x, vector y, start time, code + seed) in the custom floats.
// Codes 0, 1, 4, 5 lie on the incoming leg (origin to wall: glow, core, running head, the sun's
// flare), 2 and 3 on the reflected leg (glow, core), 6 and 7 at the impact (flare, ring), 10..19
// are the sparks thrown at the impact and 20..55 the sparks streaming along the reflection. The
// beam lives 0.8 s; its ball launches at 0.52 s, when the impact flares once more.
in vec2 a_quad;
in vec4 a_row0;
in vec4 a_row1;
in vec4 a_color;
in vec4 a_custom;
uniform mat4 u_projection;
uniform mat3 u_transform;
uniform vec4 u_tint;
uniform float current_time;
out vec2 v_uv;
out vec4 v_color;
out float v_textured;
out vec2 v_local;
out float v_kind;

const float LIFETIME = 0.8;
const float LAUNCH = 0.52;

float h(float seed, float k) {
    return fract(sin(seed * 127.1 + k * 311.7) * 43758.5453);
}

void main() {
    float code = floor(a_custom.w);
    float seed = fract(a_custom.w);
    float age = current_time - a_custom.z;
    bool alive = a_custom.w >= 0.0 && age >= 0.0 && age < LIFETIME;
    vec2 anchor = vec2(a_row0.w, a_row1.w);
    vec2 vector = a_custom.xy;
    float fade = 1.0 - smoothstep(0.55, LIFETIME, age);
    float launch = exp(-pow((age - LAUNCH) / 0.06, 2.0));
    vec2 p0 = anchor;
    vec2 p1 = anchor;
    float width = 0.0;
    float alpha = 0.0;
    v_kind = 0.0;  // 0 a beam segment, 1 a round flare, 2 a ring, 3 a spark streak
    vec2 dir = length(vector) > 0.0001 ? normalize(vector) : vec2(1.0, 0.0);
    if (code == 0.0 || code == 1.0) {
        float reach = clamp(age / 0.15, 0.0, 1.0);
        p1 = anchor + vector * reach;
        width = code == 0.0 ? 26.0 : 7.0;
        alpha = fade * (code == 0.0 ? 0.45 : 0.95) * (1.0 + 0.5 * launch);
    } else if (code == 4.0) {
        float reach = clamp(age / 0.15, 0.0, 1.0);
        p0 = anchor + vector * reach;
        p1 = p0;
        width = 34.0;
        alpha = (1.0 - smoothstep(0.12, 0.2, age));
        v_kind = 1.0;
    } else if (code == 5.0) {
        width = 44.0 + 8.0 * sin(age * 30.0);
        alpha = fade * 0.7;
        v_kind = 1.0;
    } else if (code == 2.0 || code == 3.0) {
        float reach = clamp((age - 0.12) / 0.18, 0.0, 1.0);
        p1 = anchor + dir * 260.0 * reach;
        width = code == 2.0 ? 22.0 : 5.0;
        alpha = fade * (code == 2.0 ? 0.35 : 0.85) * step(0.12, age);
    } else if (code == 6.0) {
        width = 60.0 * (0.6 + 0.4 * smoothstep(0.1, 0.2, age)) * (1.0 + 0.6 * launch);
        alpha = fade * step(0.12, age) * (0.75 + 0.25 * launch);
        v_kind = 1.0;
    } else if (code == 7.0) {
        float ring_age = max(age - LAUNCH + 0.1, 0.0);
        width = 30.0 + 220.0 * ring_age;
        alpha = (1.0 - smoothstep(0.0, 0.28, ring_age)) * step(LAUNCH - 0.1, age);
        v_kind = 2.0;
    } else {
        float s = code - 10.0;
        bool initial = s < 10.0;
        float born = initial ? 0.12 : 0.12 + (s - 10.0) / 36.0 * 0.5;
        float life = initial ? mix(0.28, 0.42, h(seed, 1.0)) : mix(0.18, 0.3, h(seed, 2.0));
        float spark_age = age - born;
        float spread = (h(seed, 3.0) - 0.5) * (initial ? 1.6 : 0.7);
        vec2 heading = vec2(cos(spread) * dir.x - sin(spread) * dir.y, sin(spread) * dir.x + cos(spread) * dir.y);
        float speed = initial ? mix(320.0, 620.0, h(seed, 4.0)) : mix(260.0, 480.0, h(seed, 5.0));
        vec2 velocity = heading * speed + vec2(0.0, 260.0) * max(spark_age, 0.0);
        p1 = anchor + heading * speed * max(spark_age, 0.0) + vec2(0.0, 130.0) * spark_age * spark_age;
        p0 = p1 - normalize(velocity) * clamp(speed * 0.03, 6.0, 18.0);
        width = a_color.r;
        alpha = (spark_age >= 0.0 && spark_age < life) ? 1.0 - spark_age / life : 0.0;
        v_kind = 3.0;
    }
    alive = alive && alpha > 0.0 && width > 0.0;
    vec2 along = p1 - p0;
    vec2 local;
    if (v_kind == 1.0 || v_kind == 2.0) {
        local = p0 + a_quad * width;
    } else {
        vec2 side = length(along) > 0.0001 ? normalize(vec2(-along.y, along.x)) : vec2(0.0, 1.0);
        vec2 forward = length(along) > 0.0001 ? normalize(along) : vec2(1.0, 0.0);
        local = mix(p0, p1, a_quad.x + 0.5) + side * a_quad.y * width + forward * a_quad.x * width * 0.5;
    }
    if (!alive) local = vec2(0.0);
    vec3 screen = u_transform * vec3(local, 1.0);
    v_color = vec4(1.0, 1.0, 1.0, clamp(alpha, 0.0, 1.0)) * u_tint;
    v_uv = a_quad + vec2(0.5);
    v_textured = 0.0;
    v_local = a_quad;
    gl_Position = u_projection * vec4(screen.xy, 0.0, 1.0);
}
