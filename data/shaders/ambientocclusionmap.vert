#version 110
// Ambient-occlusion bake, accumulation: the part drawn flat in its texture layout, each vertex
// at clip position 2 (u, v) - 1, so that texel (x, y) of a W x H viewport is the point of the
// part at (u, v) = (x / W, y / H). camK maps a model-space point into shadow map K's [0, 1]
// cube; gl_Normal is the normal of the vertex's triangle. The maps' coordinates and whether
// the triangle faces each light are worked out here, once per corner: the matrices are affine,
// so they interpolate exactly.

uniform mat4 cam0;
uniform mat4 cam1;
uniform mat4 cam2;
uniform mat4 cam3;
uniform mat4 cam4;
uniform mat4 cam5;
uniform mat4 cam6;
uniform mat4 cam7;

varying vec4 mapCoord[8];
varying vec4 facing0to3;
varying vec4 facing4to7;

// 1 where the triangle faces the light of `cam`. The depth grows away from the light: the
// third row of cam points away from it.
float faces(mat4 cam)
{
    return dot(gl_Normal, vec3(cam[0][2], cam[1][2], cam[2][2])) < 0.0 ? 1.0 : 0.0;
}

void main()
{
    vec4 p = gl_ModelViewMatrix * gl_Vertex;
    mapCoord[0] = cam0 * p;
    mapCoord[1] = cam1 * p;
    mapCoord[2] = cam2 * p;
    mapCoord[3] = cam3 * p;
    mapCoord[4] = cam4 * p;
    mapCoord[5] = cam5 * p;
    mapCoord[6] = cam6 * p;
    mapCoord[7] = cam7 * p;
    facing0to3 = vec4(faces(cam0), faces(cam1), faces(cam2), faces(cam3));
    facing4to7 = vec4(faces(cam4), faces(cam5), faces(cam6), faces(cam7));
    gl_Position = vec4(2.0 * gl_MultiTexCoord0.xy - 1.0, 0.0, 1.0);
}
