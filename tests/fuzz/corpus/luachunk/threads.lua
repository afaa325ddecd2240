__name = 'Tank'
Tank = { __piece_list = { 'turret', 'gun', 'wheel' } }
function Tank:create() start_thread(self, Tank.walk, self) end
function Tank:walk()
    set_signal_mask(1)
    while true do
        turn(self, 0, y_axis, 90, 45) wait_for_turn(self, 0, y_axis)
        move(self, 1, x_axis, 5, 10) wait_for_move(self, 1, x_axis)
        sleep(0.1)
    end
end
function main(n) for i = 1, n do start_thread(this, Tank.walk, this) end signal(this, 1) end
