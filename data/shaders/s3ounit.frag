#version 110
// A unit model's two textures drawn as the game draws them. The first holds the colours, and
// in its alpha where the team colour shows; the second holds extra channels, of which the red
// one is self-illumination (the rest, reflectivity and transparency, are left out).
uniform sampler2D tex0;
uniform sampler2D tex1;
varying vec3 normal;
varying vec3 toLight;

// The team colour, which the viewport gives every program it draws with (View > Team colour).
uniform vec3 teamColour;

void main()
{
    vec4 colour = texture2D(tex0, gl_TexCoord[0].st);
    float glow = texture2D(tex1, gl_TexCoord[0].st).r;
    vec3 surface = mix(colour.rgb, teamColour, colour.a);
    float facing = max(dot(normalize(normal), normalize(toLight)), 0.0);
    vec3 light = gl_LightModel.ambient.rgb + gl_LightSource[0].ambient.rgb
                 + gl_LightSource[0].diffuse.rgb * facing;
    gl_FragColor = vec4(surface * max(light, vec3(glow)), 1.0);
}
