#include "operations.h"

#include "edit/commands.h"
#include "mesh/mergeall.h"
#include "mesh/mesh.h"
#include "mesh/transform.h"

#include <QSet>

#include <cmath>

namespace {

// The editor's command given with each part selected in turn, once for each texture list: in a
// model whose parts share the root's textures one command reaches them all, as in the editor.
template <void (*Command)(Mesh&)>
void onEachTextureList(Mesh* root, float)
{
    QSet<const Mesh*> done;
    for (Mesh* part : root->getTree()) {
        if (done.contains(part))
            continue;
        for (const Mesh* reached : textureSharers(*part))
            done.insert(reached);
        Command(*part);
    }
}

template <UVMapping Mapping>
void map(Mesh& part)
{
    mapTextureCoordinates(part, Mapping);
}

void normals(Mesh* root, float)
{
    for (Mesh* part : root->getTree())
        part->computeNormals();
}

// The list is taken first: the parts a split makes are not split again.
void split(Mesh* root, float)
{
    splitParts(root->getTree());
}

void mergeAll(Mesh* root, float)
{
    mergeAllParts(root);
}

// The transform commands act on the selection; here every top-level part is the selection in
// turn.
template <Axis A>
void mirror(Mesh* root, float)
{
    for (Mesh* top = root; top; top = top->next)
        mirrorParts(top, A);
}

template <Axis First, Axis Second>
void flip(Mesh* root, float)
{
    for (Mesh* top = root; top; top = top->next)
        flipParts(top, First, Second);
}

void scale(Mesh* root, float factor)
{
    for (Mesh* top = root; top; top = top->next)
        scaleParts(top, factor);
}

// The unit's size computed from its geometry, as "Compute from geometry" sets it.
void bounds(Mesh* root, float)
{
    root->unitBounds = computeUnitBounds(root);
}

struct Known
{
    const char* name;
    bool takesValue;
    void (*apply)(Mesh*, float);
};

const Known known[] = {
    {"weld", false, onEachTextureList<weldVertices>},
    {"split", false, split},
    {"merge-all", false, mergeAll},
    {"basic-uv", false, onEachTextureList<map<UVMapping::Basic>>},
    {"spherical-uv", false, onEachTextureList<map<UVMapping::Spherical>>},
    {"auto-uv", false, onEachTextureList<map<UVMapping::Auto>>},
    {"mirror-x", false, mirror<Axis::X>},
    {"mirror-y", false, mirror<Axis::Y>},
    {"mirror-z", false, mirror<Axis::Z>},
    {"flip-xy", false, flip<Axis::X, Axis::Y>},
    {"flip-yz", false, flip<Axis::Y, Axis::Z>},
    {"flip-xz", false, flip<Axis::X, Axis::Z>},
    {"scale", true, scale},
    {"normals", false, normals},
    {"bounds", false, bounds},
};

} // namespace

bool parseOperation(const QString& text, Operation& operation, QString& error)
{
    const int equals = text.indexOf(QLatin1Char('='));
    const QString name = equals < 0 ? text : text.left(equals);
    for (const Known& k : known) {
        if (name != QLatin1String(k.name))
            continue;
        operation.name = name;
        operation.apply = k.apply;
        if (k.takesValue != (equals >= 0)) {
            error = k.takesValue
                ? QStringLiteral("operation %1 needs a value (%1=NUMBER)").arg(name)
                : QStringLiteral("operation %1 takes no value").arg(name);
            return false;
        }
        if (k.takesValue) {
            bool ok = false;
            operation.value = text.mid(equals + 1).toFloat(&ok);
            // A factor of 0 would fold the model flat, and infinities would fill it with NaN.
            if (!ok || !std::isfinite(operation.value) || operation.value == 0.0f) {
                error = QStringLiteral("operation %1: %2 is not a finite number other than 0")
                            .arg(name, text.mid(equals + 1));
                return false;
            }
        }
        return true;
    }
    error = QStringLiteral("unknown operation: %1").arg(text);
    return false;
}

QStringList operationNames()
{
    QStringList names;
    for (const Known& k : known)
        names << QString::fromLatin1(k.name) + (k.takesValue ? QStringLiteral("=F") : QString());
    return names;
}
