// SerializerNumbering.h -- how the pointer-id table numbers the objects a writer meets, for the
// generators of stored files.
//
// By default an object's id is the table slot its address leads to, so the same objects at other
// addresses give other ids. Numbered in order, a writer gives the objects the first free slots in
// the order it first meets them, so the same graph gives the same bytes on every run; the stored
// form is the same (ids are slots of the table either way), and readers never change. Main thread
// only.
#pragma once

// Switches the numbering in order on or off; either way the table is emptied. Off at start.
void SerializerNumberInOrder(bool on);
