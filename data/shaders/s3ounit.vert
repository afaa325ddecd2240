#version 110
// The program the S3O import gives the parts of a unit model: see s3ounit.frag.
varying vec3 normal;
varying vec3 toLight;

void main()
{
    gl_Position = ftransform();
    gl_TexCoord[0] = gl_MultiTexCoord0;
    normal = gl_NormalMatrix * gl_Normal;
    vec4 eye = gl_ModelViewMatrix * gl_Vertex;
    vec4 light = gl_LightSource[0].position;
    toLight = light.w == 0.0 ? light.xyz : light.xyz - eye.xyz;
}
