// The reference for whole-process OBJ import timings: reads an OBJ file with tinyobjloader's
// LoadObj, triangulating, and prints how many shapes and indices it read.

#include <tiny_obj_loader.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: tinyobj_info FILE.obj\n");
        return 2;
    }
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string warn, err;
    if (!tinyobj::LoadObj(&attrib, &shapes, &materials, &warn, &err, argv[1], nullptr, true)) {
        std::fprintf(stderr, "%s\n", err.c_str());
        return 1;
    }
    size_t indices = 0;
    for (const tinyobj::shape_t& shape : shapes)
        indices += shape.mesh.indices.size();
    std::printf("%zu shapes, %zu indices\n", shapes.size(), indices);
    return 0;
}
