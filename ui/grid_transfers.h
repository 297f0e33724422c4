#pragma once
// The moves of values between the two grids of the window and the room and
// pipe tables.  Every text is converted by the core's read and shown forms.

// Rooms grid into room_count and the fifteen input fields of rooms.  Stops at
// the first cell that does not convert (calc::conversion_error); what was read
// before it stays stored.
void read_rooms_grid();
// room_count and the input fields of rooms into every row of the rooms grid.
void show_room_inputs();
// The ten result fields of rooms into rows 1 to room_count of the rooms grid.
void show_room_results();
// pipe_count and the three catalogue fields of pipes into the pipes grid.
void show_pipe_catalogue();
// pipe_count and the nine shown fields of pipes into the pipes grid.
void show_pipe_results();
