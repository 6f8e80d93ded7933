// One pop per instance, written once when its hit lands: placement and base turn in the
// transform, (start time, life, start radius, end radius) in the custom floats. The quad grows
// from the start radius to the end radius over the life and spins at spin_speed; outside its life
// it collapses to nothing.
in vec2 a_quad;
in vec4 a_row0;
in vec4 a_row1;
in vec4 a_custom;
uniform mat4 u_projection;
uniform mat3 u_transform;
uniform vec4 u_tint;
uniform float current_time;
uniform float spin_speed;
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
    float radius = mix(a_custom.z, a_custom.w, 1.0 - (1.0 - t) * (1.0 - t));
    float spin = spin_speed * age;
    float c = cos(spin);
    float s = sin(spin);
    vec2 corner = vec2(c * a_quad.x - s * a_quad.y, s * a_quad.x + c * a_quad.y) * radius * 2.0;
    vec2 axis_x = vec2(a_row0.x, a_row1.x);
    vec2 axis_y = vec2(a_row0.y, a_row1.y);
    vec2 origin = vec2(a_row0.w, a_row1.w);
    vec2 local = alive ? origin + axis_x * corner.x + axis_y * corner.y : vec2(0.0);
    vec3 screen = u_transform * vec3(local, 1.0);
    v_uv = a_quad + vec2(0.5);
    v_color = u_tint;
    v_textured = 1.0;
    v_local = a_quad;
    v_progress = alive ? t : 1.0;
    gl_Position = u_projection * vec4(screen.xy, 0.0, 1.0);
}
