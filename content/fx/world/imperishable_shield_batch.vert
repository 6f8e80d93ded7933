// One shield flash per instance, written once: placement and size in the transform, (start
// time, life, 1, 1) in the custom floats. The flash swells quickly past its size and settles;
// outside its life it collapses to nothing.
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
out float v_progress;

void main() {
    float age = current_time - a_custom.x;
    float life = max(a_custom.y, 0.001);
    bool alive = age >= 0.0 && age < life;
    float t = clamp(age / life, 0.0, 1.0);
    float swell = 1.0 + 0.55 * (1.0 - exp(-t * 14.0)) - 0.15 * t;
    vec2 axis_x = vec2(a_row0.x, a_row1.x);
    vec2 axis_y = vec2(a_row0.y, a_row1.y);
    vec2 origin = vec2(a_row0.w, a_row1.w);
    // The quad is twice the flash's size, so its glow has room round the shell.
    vec2 corner = a_quad * 2.0 * swell;
    vec2 local = alive ? origin + axis_x * corner.x + axis_y * corner.y : vec2(0.0);
    vec3 screen = u_transform * vec3(local, 1.0);
    v_uv = a_quad + vec2(0.5);
    v_color = a_color * u_tint;
    v_textured = 0.0;
    v_local = a_quad * 2.0;
    v_progress = alive ? t : 1.0;
    gl_Position = u_projection * vec4(screen.xy, 0.0, 1.0);
}
