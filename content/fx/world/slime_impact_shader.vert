// One slime droplet per instance, written once at spawn: start point (transform), colour with
// the size in px in alpha, and (velocity x, velocity y, start time, life) in the custom floats.
// The droplet flies, falls, shrinks and fades from the effect clock alone.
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

const float GRAVITY = 160.0;

void main() {
    float age = current_time - a_custom.z;
    float life = max(a_custom.w, 0.001);
    bool alive = age >= 0.0 && age < life;
    float t = clamp(age / life, 0.0, 1.0);
    vec2 start = vec2(a_row0.w, a_row1.w);
    vec2 travelled = a_custom.xy * age + vec2(0.0, 0.5 * GRAVITY) * age * age;
    float size = a_color.a * (1.0 - t);
    vec2 local = alive ? start + travelled + a_quad * size : vec2(0.0);
    vec3 screen = u_transform * vec3(local, 1.0);
    v_color = vec4(a_color.rgb, alive ? 0.95 * (1.0 - t) : 0.0) * u_tint;
    v_uv = a_quad + vec2(0.5);
    v_textured = 1.0;
    v_local = a_quad;
    gl_Position = u_projection * vec4(screen.xy, 0.0, 1.0);
}
