#include "../mesh/mesh.h"

#include "modelformats.h"
#include "modelreaders.h"
#include "readermessages.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

// A line is read at most this many bytes at a time, one of them kept for the terminating NUL:
// the rest of a longer line comes as a line of its own.
constexpr size_t LINE_BUFFER = 1024;
// The search for a key's value looks no further than this token.
constexpr size_t LAST_TOKEN = 100;
// Where the bounding box starts.
constexpr float BOX_START = 16777215.0f;
// Face numbers farther out than this name no vertex of any file; they are kept away from the
// object's vertex base so that the sum cannot overflow.
constexpr long long FACE_NUMBER_LIMIT = 1LL << 40;

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// Numbers are read the way C's strtod and strtol read them in the C locale: leading white space
// is skipped and whatever follows the number (a carriage return, for one) is ignored. The
// locale of the user does not change the decimal point.
std::string_view numberStart(std::string_view token)
{
    while (!token.empty()
           && (token.front() == ' ' || (token.front() >= '\t' && token.front() <= '\r')))
        token.remove_prefix(1);
    if (token.size() > 1 && token[0] == '+' && token[1] != '-')
        token.remove_prefix(1);
    return token;
}

float readFloat(std::string_view token)
{
    token = numberStart(token);
    double value = 0.0;
    std::from_chars(token.data(), token.data() + token.size(), value);
    return float(value);
}

// Out-of-range numbers come back beyond FACE_NUMBER_LIMIT.
long long readInteger(std::string_view token)
{
    token = numberStart(token);
    long long value = 0;
    if (std::from_chars(token.data(), token.data() + token.size(), value).ec
        == std::errc::result_out_of_range)
        return token.front() == '-' ? -FACE_NUMBER_LIMIT - 1 : FACE_NUMBER_LIMIT + 1;
    return value;
}

// Cuts at every single space: two spaces in a row give an empty token between them.
void splitTokens(std::string_view line, std::vector<std::string_view>& tokens)
{
    tokens.clear();
    for (size_t start = 0;;) {
        const size_t space = line.find(' ', start);
        tokens.push_back(
            line.substr(start, space == std::string_view::npos ? space : space - start));
        if (space == std::string_view::npos)
            return;
        start = space + 1;
    }
}

// The value that follows `key`: the first non-empty token after the first token, from `at` on,
// that begins with the key. `at` ends on the value, where the search for the next key starts.
std::string_view valueAfter(const std::vector<std::string_view>& tokens, char key, size_t& at)
{
    const size_t end = std::min(tokens.size(), LAST_TOKEN + 1);
    while (at < end && (tokens[at].empty() || tokens[at].front() != key))
        ++at;
    ++at;
    while (at < end && tokens[at].empty())
        ++at;
    return at < end ? tokens[at] : std::string_view();
}

struct AscObject
{
    QString name;
    size_t firstFace = 0; // where its entries begin in the face list
};

// Everything one read collects: the parts are built from it once the file has been read.
struct AscScene
{
    std::vector<Vec3> positions;
    std::vector<long long> faces; // three vertex numbers into `positions` per triangle
    std::vector<AscObject> objects;
    size_t objectBase = 0; // vertices read before the current object
    Vec3 low{BOX_START, BOX_START, BOX_START};
    Vec3 high{-BOX_START, -BOX_START, -BOX_START};
    std::vector<std::string_view> tokens;

    void readLine(std::string_view line);
    void readVertex();
    void readFace();
    // Gives `root` and its new siblings the objects; false when faces had to be left out.
    bool build(Mesh* root) const;
    void scale(Mesh* root, float size) const;
};

void AscScene::readLine(std::string_view line)
{
    if (startsWith(line, "NAMED OBJECT")) {
        const std::string_view rest = line.size() > 13 ? line.substr(13) : std::string_view();
        objects.push_back(
            {QString::fromLatin1(rest.data(), qsizetype(rest.size())).trimmed(), faces.size()});
        objectBase = positions.size();
        return;
    }
    const bool vertex = startsWith(line, "VERTEX") && !startsWith(line, "VERTEX LIST");
    const bool face = startsWith(line, "FACE") && !startsWith(line, "FACE LIST");
    if (!vertex && !face)
        return;
    splitTokens(line, tokens);
    if (vertex)
        readVertex();
    else
        readFace();
}

void AscScene::readVertex()
{
    size_t at = 0;
    const float x = readFloat(valueAfter(tokens, 'X', at));
    const float y = readFloat(valueAfter(tokens, 'Y', at));
    const float z = readFloat(valueAfter(tokens, 'Z', at));
    positions.emplace_back(x, y, z);
    low = Vec3(std::min(low.x, x), std::min(low.y, y), std::min(low.z, z));
    high = Vec3(std::max(high.x, x), std::max(high.y, y), std::max(high.z, z));
}

void AscScene::readFace()
{
    size_t at = 0;
    for (const char key : {'A', 'B', 'C'}) {
        const long long number = readInteger(valueAfter(tokens, key, at));
        const bool beyond = number > FACE_NUMBER_LIMIT || number < -FACE_NUMBER_LIMIT;
        faces.push_back(beyond ? -1 : number + static_cast<long long>(objectBase));
    }
}

bool AscScene::build(Mesh* root) const
{
    const auto named = [&](long long number) {
        return number >= 0 && static_cast<unsigned long long>(number) < positions.size();
    };
    bool complete = true;
    Mesh* part = nullptr;
    for (size_t k = 0; k < objects.size(); ++k) {
        const size_t first = objects[k].firstFace;
        const size_t end = k + 1 < objects.size() ? objects[k + 1].firstFace : faces.size();
        part = part ? (part->next = new Mesh) : root;
        part->name = objects[k].name;
        part->type = MESH_TRIANGLES;
        part->pos = Vec3();
        part->flag = SURFACE_DEFAULT;
        // Every corner gets a vertex of its own.
        part->vertex.reserve(end - first);
        part->index.reserve(end - first);
        for (size_t f = first; f + 2 < end; f += 3) {
            if (!named(faces[f]) || !named(faces[f + 1]) || !named(faces[f + 2])) {
                complete = false;
                continue;
            }
            for (size_t corner = f; corner < f + 3; ++corner) {
                part->index.push_back(uint32_t(part->vertex.size()));
                part->vertex.push_back(positions[size_t(faces[corner])]);
            }
        }
    }
    return complete;
}

// The whole model is brought to a bounding-box diagonal of `size`. A model without extent (no
// vertex, or all in one place) keeps its positions.
void AscScene::scale(Mesh* root, float size) const
{
    const float diagonal = (high - low).norm();
    const bool scalable = !positions.empty() && diagonal > 0.0f && std::isfinite(diagonal);
    for (Mesh* part = root; part; part = part->next) {
        if (scalable) {
            for (Vec3& v : part->vertex)
                v *= size / diagonal;
        }
        part->computeNormals();
    }
}

} // namespace

Outcome readASCData(Mesh& model, const uint8_t* data, size_t size, const QString& fileName,
                    float diagonal)
{
    // Lines are cut as a line buffer of LINE_BUFFER bytes cuts them: after a newline or when
    // the buffer is full; the text after a NUL is not part of the line.
    AscScene scene;
    char line[LINE_BUFFER];
    for (size_t at = 0; at < size;) {
        const size_t room = std::min(size - at, LINE_BUFFER - 1);
        const void* newline = std::memchr(data + at, '\n', room);
        const size_t count =
            newline ? size_t(static_cast<const uint8_t*>(newline) - data) - at + 1 : room;
        std::memcpy(line, data + at, count);
        at += count;
        const size_t length = strnlen(line, count);
        for (size_t k = 0; k < length; ++k) {
            if (line[k] >= 'a' && line[k] <= 'z')
                line[k] = char(line[k] - 'a' + 'A');
            else if (line[k] == ':')
                line[k] = ' ';
        }
        scene.readLine(std::string_view(line, length));
    }

    const bool complete = scene.build(&model);
    scene.scale(&model, diagonal);
    model.computeInfo();

    if (scene.objects.empty())
        return Outcome::failed(ReaderMessages::noObject(fileName));
    if (!complete)
        return Outcome::partial(ReaderMessages::missingVertices(fileName));
    return Outcome::ok();
}

Outcome Mesh::loadASC(const QString& fileName, float size)
{
    return loadModelFile(
        *this, fileName, *modelFormatNamed(QStringLiteral("asc")),
        [size](Mesh& model, const uint8_t* data, size_t count, const QString& file) {
            return readASCData(model, data, count, file, size);
        });
}
