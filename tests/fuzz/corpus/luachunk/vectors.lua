__name = 'Walker'
Walker = { __piece_list = { 'wheel', 'gun' } }
function Walker:create()
    local v = unit_position(self, 0) + vector(1, 2, 3) * 2
    logmsg(tostring(-v))
    local ok, e = pcall(error, { code = 1 })
    print(ok, type(e), get(self, 14, 1, 0), get_value_from_port(self, 70))
    local f = loadstring("return ...")
    coroutine.wrap(function(...) spin(self, piece_number(self, 'gun'), y_axis, f(...)) end)(30)
end
