// One score burst particle per instance. Written once at spawn: origin (transform), colour and
// size (colour, size in alpha), velocity, spawn time and kind + life (custom); the clock moves.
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
out vec4 v_custom;
out vec2 v_local;

const float TIME_WRAP = 4.0;
const float MAX_VELOCITY = 800.0;
const float MAX_SIZE = 64.0;
const float MAX_LIFE = 1.5;

void main() {
    float spawn = a_custom.z;
    float coded = a_custom.w * 4.0;
    float kind = floor(coded);
    float life = fract(coded) * MAX_LIFE;
    float age = mod(current_time - spawn * TIME_WRAP + TIME_WRAP, TIME_WRAP);
    bool alive = spawn > -1.0 && age < life && a_color.a > 0.0;
    vec2 velocity = (a_custom.xy * 2.0 - 1.0) * MAX_VELOCITY;
    // Drag bleeds the launch speed, a light gravity bends the far splash down.
    float drag = 3.2;
    vec2 travelled = velocity * (1.0 - exp(-drag * age)) / drag + vec2(0.0, 220.0) * age * age;
    vec2 origin = vec2(a_row0.w, a_row1.w) + travelled;
    float size = a_color.a * MAX_SIZE;
    float t = life > 0.0 ? age / life : 1.0;
    vec2 corner;
    if (kind < 0.5) {
        // Streak: long along the current motion, thin across, shortening as it slows.
        vec2 motion = velocity * exp(-drag * age) + vec2(0.0, 440.0) * age;
        vec2 dir = length(motion) > 0.001 ? normalize(motion) : vec2(0.0, 1.0);
        vec2 side = vec2(-dir.y, dir.x);
        float length_px = size * mix(1.0, 0.35, t);
        corner = dir * a_quad.x * length_px + side * a_quad.y * max(2.0, size * 0.22);
    } else {
        float grow = kind > 1.5 ? sin(min(t * 3.14159, 3.14159)) * 1.2 : mix(1.0, 0.4, t);
        corner = a_quad * size * grow;
    }
    vec2 local = alive ? origin + corner : vec2(0.0);
    vec3 screen = u_transform * vec3(local, 1.0);
    float fade = 1.0 - smoothstep(0.55, 1.0, t);
    v_color = vec4(a_color.rgb, alive ? fade : 0.0) * u_tint;
    v_uv = a_quad + vec2(0.5);
    v_textured = 0.0;
    v_custom = vec4(kind, t, 0.0, 0.0);
    v_local = a_quad;
    gl_Position = u_projection * vec4(screen.xy, 0.0, 1.0);
}
