/*
 * Turns a fuzzer's bytes into a sequence of operations on the script engine and the mesh
 * singleton. fuzzScript loads a fixed Lua unit, then lets one byte pick each operation, while
 * Bytes hands out the further bytes that operation needs as its arguments. Script and mesh keep
 * their state from one operation to the next, so a later call meets whatever earlier ones left
 * behind. checkEngine runs after each operation.
 */
#include "fuzzscript.h"

#include "script/unitscript.h"

#include "mesh/mesh.h"

#include <QStringList>

namespace {

// A unit whose functions do what scripts do, well and badly: move and sleep, loop, start threads
// that start threads, signal, wait, raise errors of any type, eat memory, hand the engine
// commands of its own making.
const char* const unitCode = R"(
__name = 'Fuzz'
Fuzz = { __piece_list = { 'turret', 'gun', 'wheel', 'missing', 'turret' } }
function Fuzz:walk(a)
    while true do
        turn(self, a % 5, a % 3, a * 7, 90) move(self, a % 4, y_axis, a, 10) spin(self, 1, 2, a)
        sleep((a % 3) / 10)
    end
end
function Fuzz:spinner() while true do end end
function Fuzz:starter(n) for i = 1, n do start_thread(self, Fuzz.walk, self, i) end end
function Fuzz:signaller(m) set_signal_mask(m) signal(self, m) sleep(0) end
function Fuzz:waiter(p) wait_for_turn(self, p, 1) wait_for_move(self, p, 1) logmsg('waited') end
function Fuzz:raiser(k)
    if k % 3 == 0 then error({}) elseif k % 3 == 1 then error() else error('raised ' .. k) end
end
function Fuzz:hungry() local t = {} while true do t[#t + 1] = {} end end
function Fuzz:restart() start_thread(self, Fuzz.restart, self) sleep(0) end
function Fuzz:commands(a, b, c) coroutine.yield(a, b, c) coroutine.yield(c, b, a) end
function Fuzz:explodes(p) explode(self, p, 4) hide(self, p) show(self, p + 1) end
function Fuzz:nested(depth)
    local function nest(d) if d > 0 then coroutine.wrap(nest)(d - 1) end sleep(0) end
    nest(depth % 8)
end
)";

// A byte picks an entry by its remainder, so adding or reordering names changes what existing
// inputs do. Only "absent" has no function in unitCode.
const QStringList functions = {"walk",   "spinner", "starter",  "signaller", "waiter", "raiser",
                               "hungry", "restart", "commands", "explodes",  "nested", "absent"};

// %1 becomes a signed byte from the input. In the string-doubling entry, Lua's % gives 0 to 23
// even for a negative number, so the string stops at 2^23 bytes.
const QStringList commands = {
    "signal(this, %1)",
    "start_thread(this, Fuzz.walk, this, %1)",
    "this:starter(%1)",
    "this.__threads = nil",
    "this.__threads = {}",
    "__units = nil",
    "__units[0] = %1",
    "collectgarbage()",
    "collectgarbage('setstepmul', %1)",
    "setmetatable(_G, { __index = function(_, k) error(k) end })",
    "setmetatable(this, { __index = function() return %1 end })",
    "Fuzz.walk = nil",
    "print(%1, this)",
    "local s = 'x' for i = 1, %1 % 24 do s = s .. s end logmsg(s)",
    "turn_piece_now(this, %1, 1, 1e300) move_piece_now(this, 0, %1, 0/0)",
    "while true do end",
    "error(%1)",
    "coroutine.resume(coroutine.create(function() while true do end end))",
};

// Reads the input a byte at a time; past its end every byte is 0.
class Bytes
{
public:
    Bytes(const uint8_t* data, size_t size) : data(data), size(size) {}
    bool atEnd() const { return position >= size; }
    int next() { return position < size ? data[position++] : 0; }
    // Maps 128 to 255 onto -128 to -1, so a byte of 200 gives -56.
    int signedNext() { return int(int8_t(next())); }

private:
    // Borrowed, not copied: the buffer must outlive this reader.
    const uint8_t* data;
    size_t size;
    size_t position = 0;
};

void callUnit(ORVA::ScriptInterface* script, Bytes& bytes, int operation)
{
    const QString& name = functions[bytes.next() % functions.size()];
    // Braces evaluate left to right, so the parameters follow input order. All three are read even
    // when count passes fewer, which keeps a call at a fixed number of bytes.
    int parameters[3] = {bytes.signedNext(), bytes.signedNext(), bytes.signedNext()};
    const int count = bytes.next() % 4;
    switch (operation) {
    case 0:
        script->call(name, parameters, count);
        break;
    case 1:
        script->execute(name, parameters, count);
        break;
    default:
        script->fork(name, parameters, count);
        break;
    }
}

} // namespace

// The input is a sequence of what the Lua editor and the converter do to the engine: builds,
// steps, calls, console commands, signals, and changes of the model under the built script.
void fuzzScript(const uint8_t* data, size_t size)
{
    auto* script = ORVA::UnitScript::instance();
    script->load(QString::fromLatin1(unitCode));
    // Console commands run outside any unit method, so those that mention this need it as a
    // global.
    ORVA::runCommand(QStringLiteral("this = __units[0]"));
    Bytes bytes(data, size);
    // Ends because each turn uses at least one byte. An operation cut short reads zeros: a final
    // byte of 1 calls walk with no parameters.
    while (!bytes.atEnd()) {
        switch (bytes.next() % 9) {
        case 0:
            script->run(float(bytes.next()) / 64.0f, bytes.next() % 8 == 0);
            break;
        case 1:
        // Three of the nine remainders lead here, so unit calls come up more often than other
        // operations.
        case 2:
        case 3:
            callUnit(script, bytes, bytes.next() % 3);
            break;
        case 4:
            ORVA::runCommand(commands[bytes.next() % commands.size()].arg(bytes.signedNext()));
            break;
        case 5:
            script->kill(bytes.next());
            break;
        case 6:
            Mesh::instance()->animate(float(bytes.next()) / 32.0f);
            break;
        case 7:
            // The script is not reloaded, so its threads may go on with pieces that have gone or
            // been replaced.
            if (bytes.next() % 2)
                Mesh::instance()->clearModel();
            else
                makeFuzzModel();
            break;
        default:
            if (bytes.next() % 4 == 0)
                script->load(QString::fromLatin1(unitCode));
            break;
        }
        checkEngine();
    }
}
