#pragma once

#include <functional>

class Mesh;

// How a bake ended.
enum class BakeStatus
{
    Baked,                // the part's texture list has one more, at its end
    NoTextureCoordinates, // nothing to lay the texture out in: nothing done
    NoTriangles,          // texture coordinates but not one whole triangle: nothing done
    Cancelled,            // stopped by the progress callback: the part's textures unchanged
    Failed                // no GL, or no frame buffer: nothing added
};

// Which way the visibility is counted: shadow maps compared by two GLSL
// programs of the data folder ("shaders/ambientoccluder",
// "shaders/ambientocclusionmap"), or colour-coded views of the model read back
// and counted on the processor.
enum class BakePath
{
    Shader,
    Fallback
};

struct BakeOutcome
{
    BakeStatus status = BakeStatus::Failed;
    BakePath path = BakePath::Fallback; // the path taken
};

// Told the progress in percent (0 ... 100, 100 once at the end, whatever the
// outcome); its answer false stops the bake after the current direction.
using BakeProgress = std::function<bool(int percent)>;

// Whether `part` has the texture coordinates a bake lays its texture out in (one pair per
// vertex); without them a bake ends NoTextureCoordinates at once.
bool canBakeAmbientOcclusion(const Mesh& part);

// Bakes how much of the sky each point of `part` sees, the whole model being
// the occluder, into a new width x height grey texture laid out in the part's
// texture coordinates (v = 0 at the picture's top row, as every texture) and
// appends it to the texture list the part draws with (textureOwner(), the
// root's when the part shares its textures). The model is taken at rest, in the part's
// position in the tree. Samples 2 x max(precision, 1) directions in opposite
// pairs, drawn from the program's random generator. A texel seen from every
// direction of a hemisphere is white; texels the layout leaves out are black.
//
// `part` must belong to the current model (its ID up to date). Width and height
// are clamped to 1 ... 1024. The shader path is taken when the GL offers depth
// textures and shader objects and the two programs build; `path` Fallback, or
// the environment variable VELDRIMAX_AO_FALLBACK set to anything but "0",
// forces the fallback. Runs in the viewport's share group (making a context of
// it current) and leaves that context's GL state as it was. The fallback draws and counts its
// views on `threads` threads (0: one per processor core), each with a GL context of its own; the
// picture is the same for any number, and Cancel stops each thread after the view it is at.
BakeOutcome bakeAmbientOcclusion(Mesh& part, int width, int height, int precision,
                                 const BakeProgress& progress = {},
                                 BakePath path = BakePath::Shader, int threads = 0);
