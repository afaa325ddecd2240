-- A unit script to start from. Build it against a model with parts named "body", "head",
-- "left_leg" and "right_leg" (four primitives will do), then press Start: the legs swing and
-- the head looks around. Console commands, on the unit named `this`:
--   this:stop_walking()    this:walk()    this:die()

__name = "Walker"

Walker = {
    -- The model's parts this script drives (names in any case); piece 0 is the first.
    __piece_list = { "body", "head", "left_leg", "right_leg" },
}

local body, head, left_leg, right_leg = 0, 1, 2, 3

-- Signals: a thread that sets this bit in its mask stops when the bit is signalled.
local SIG_WALK = 1

-- Runs when the unit is made, right after the build.
function Walker:create()
    -- Jump to a starting pose, then start the cycles.
    turn_piece_now(self, head, y_axis, 0)
    spin(self, head, y_axis, 30, 15)   -- up to 30 degrees a second, 15 more each second
    self:walk()
end

-- One thread swings the legs, turning each and waiting for the turn to end.
function Walker:walk_cycle()
    set_signal_mask(SIG_WALK)
    while true do
        turn(self, left_leg, x_axis, 30, 60)
        turn(self, right_leg, x_axis, -30, 60)
        move(self, body, y_axis, 0.5, 2)   -- speed 2 travels 1 unit a second
        wait_for_turn(self, left_leg, x_axis)
        turn(self, left_leg, x_axis, -30, 60)
        turn(self, right_leg, x_axis, 30, 60)
        move(self, body, y_axis, 0, 2)
        wait_for_turn(self, left_leg, x_axis)
        sleep(0.1)
    end
end

function Walker:walk()
    signal(self, SIG_WALK)   -- stop a walk already going
    start_thread(self, Walker.walk_cycle, self)
end

function Walker:stop_walking()
    signal(self, SIG_WALK)
    turn(self, left_leg, x_axis, 0, 60)
    turn(self, right_leg, x_axis, 0, 60)
    move_piece_now(self, body, y_axis, 0)
end

-- Throws the head away under gravity (flag 4) and hides the body.
function Walker:die()
    self:stop_walking()
    stop_spin(self, head, y_axis)
    explode(self, head, 4)
    hide(self, body)
    logmsg("the walker is gone")
end
