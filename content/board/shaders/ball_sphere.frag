// The rolled ball: the sprite's square becomes a sphere seen from the front, its texture wrapped
// around it (longitude across, latitude up) and turned by the ball's orientation, a quaternion
// (x y z w) each ball's vertices carry, so that every ball shares one draw.
in vec2 v_uv;
in vec4 v_color;
in vec4 v_custom;
uniform sampler2D u_texture;
out vec4 frag_color;

vec3 rotate_by(vec4 q, vec3 v) {
    vec3 t = 2.0 * cross(q.xyz, v);
    return v + q.w * t + cross(q.xyz, t);
}

void main() {
    vec2 p = v_uv * 2.0 - 1.0;
    float r2 = dot(p, p);
    if (r2 > 1.0) {
        discard;
    }
    vec3 normal = vec3(p.x, -p.y, sqrt(1.0 - r2));
    // Seen point back into the texture's frame: the inverse of the orientation.
    vec3 s = rotate_by(vec4(-v_custom.xyz, v_custom.w), normal);
    float u = 0.5 + atan(s.x, s.z) / 6.28318530718;
    float v = 0.5 - asin(clamp(s.y, -1.0, 1.0)) / 3.14159265359;
    vec4 color = texture(u_texture, vec2(u, v)) * v_color;
    float light = 0.7 + 0.3 * normal.z;
    float rim = 1.0 - smoothstep(0.94, 1.0, r2);
    frag_color = vec4(color.rgb * light, color.a * rim);
}
