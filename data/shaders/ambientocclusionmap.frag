#version 110
// Ambient-occlusion bake, accumulation over a batch of nb shadow maps (1 ... 8). Added up over
// all batches by the blending, red counts the directions the point is seen from and blue half
// the directions looked along, so red / blue is 1 for a point that sees a whole hemisphere.
// The depth orders the fragments of a texel that several triangles share: the one seen from
// most directions is kept.

uniform int nb;
uniform sampler2DShadow shadowmap0;
uniform sampler2DShadow shadowmap1;
uniform sampler2DShadow shadowmap2;
uniform sampler2DShadow shadowmap3;
uniform sampler2DShadow shadowmap4;
uniform sampler2DShadow shadowmap5;
uniform sampler2DShadow shadowmap6;
uniform sampler2DShadow shadowmap7;

varying vec4 mapCoord[8];
varying vec4 facing0to3;
varying vec4 facing4to7;

// How far in front of the nearest occluder a point may lie and still count as that occluder.
const float bias = 0.001;

// 1 where nothing stands between the point and the light of `map`.
float unhidden(sampler2DShadow map, vec4 coord)
{
    return shadow2D(map, vec3(coord.xy, coord.z - bias)).r;
}

void main()
{
    float visible = facing0to3.x * unhidden(shadowmap0, mapCoord[0]);
    if (nb > 1) visible += facing0to3.y * unhidden(shadowmap1, mapCoord[1]);
    if (nb > 2) visible += facing0to3.z * unhidden(shadowmap2, mapCoord[2]);
    if (nb > 3) visible += facing0to3.w * unhidden(shadowmap3, mapCoord[3]);
    if (nb > 4) visible += facing4to7.x * unhidden(shadowmap4, mapCoord[4]);
    if (nb > 5) visible += facing4to7.y * unhidden(shadowmap5, mapCoord[5]);
    if (nb > 6) visible += facing4to7.z * unhidden(shadowmap6, mapCoord[6]);
    if (nb > 7) visible += facing4to7.w * unhidden(shadowmap7, mapCoord[7]);
    gl_FragColor = vec4(visible, 0.0, 0.5 * float(nb), 1.0);
    gl_FragDepth = 1.0 - visible / 9.0;
}
