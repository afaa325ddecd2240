#version 110
// Ambient-occlusion bake, shadow maps: the depth is all that is kept.

void main()
{
    gl_FragColor = gl_Color;
}
