#version 110
// Ambient-occlusion bake, shadow maps: the model as seen along one direction. Only the depth
// counts; colour writes are off.

void main()
{
    gl_FrontColor = gl_Color;
    gl_Position = ftransform();
}
