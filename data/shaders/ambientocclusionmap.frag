#version 110
// Ambient-occlusion bake, accumulation over a batch of nb shadow maps (1 ... 8). camK maps a
// model-space point into shadow map K's [0, 1] cube. Added up over all batches by the blending,
// red counts the directions the point is seen from and blue half the directions looked along,
// so red / blue is 1 for a point that sees a whole hemisphere. The depth orders
// the fragments of a texel that several triangles share: the program keeps the
// one seen from most directions.

uniform int nb;
uniform sampler2DShadow shadowmap0;
uniform sampler2DShadow shadowmap1;
uniform sampler2DShadow shadowmap2;
uniform sampler2DShadow shadowmap3;
uniform sampler2DShadow shadowmap4;
uniform sampler2DShadow shadowmap5;
uniform sampler2DShadow shadowmap6;
uniform sampler2DShadow shadowmap7;
uniform mat4 cam0;
uniform mat4 cam1;
uniform mat4 cam2;
uniform mat4 cam3;
uniform mat4 cam4;
uniform mat4 cam5;
uniform mat4 cam6;
uniform mat4 cam7;

varying vec4 modelPosition;
varying vec3 faceNormal;

// How far in front of the nearest occluder a point may lie and still count as that occluder.
const float bias = 0.001;

// 1 where the point faces the direction of `cam` and nothing stands before it.
float seen(sampler2DShadow map, mat4 cam)
{
    // The depth grows away from the light: the third row of cam points away from it.
    vec3 away = vec3(cam[0][2], cam[1][2], cam[2][2]);
    if (dot(faceNormal, away) >= 0.0)
        return 0.0;
    vec4 p = cam * modelPosition;
    return shadow2D(map, vec3(p.xy, p.z - bias)).r;
}

void main()
{
    float visible = seen(shadowmap0, cam0);
    if (nb > 1) visible += seen(shadowmap1, cam1);
    if (nb > 2) visible += seen(shadowmap2, cam2);
    if (nb > 3) visible += seen(shadowmap3, cam3);
    if (nb > 4) visible += seen(shadowmap4, cam4);
    if (nb > 5) visible += seen(shadowmap5, cam5);
    if (nb > 6) visible += seen(shadowmap6, cam6);
    if (nb > 7) visible += seen(shadowmap7, cam7);
    gl_FragColor = vec4(visible, 0.0, 0.5 * float(nb), 1.0);
    // Where triangles share a texel, the one seen from most directions counts.
    gl_FragDepth = 1.0 - visible / 9.0;
}
