#error "The item model's board interface was renamed so the concrete board class can keep the name Peg: include game/items/peg_actor.h (class PegActor) and derive the board's Peg from it."
