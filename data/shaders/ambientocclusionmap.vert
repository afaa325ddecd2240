#version 110
// Ambient-occlusion bake, accumulation: the part drawn flat in its texture layout, each vertex
// at clip position 2 (u, v) - 1, so that texel (x, y) of a W x H viewport is the point of the
// part at (u, v) = (x / W, y / H). The point's model-space position and the normal of its
// triangle go on to the fragments.

varying vec4 modelPosition;
varying vec3 faceNormal;

void main()
{
    modelPosition = gl_ModelViewMatrix * gl_Vertex;
    faceNormal = gl_Normal;
    gl_Position = vec4(2.0 * gl_MultiTexCoord0.xy - 1.0, 0.0, 1.0);
}
