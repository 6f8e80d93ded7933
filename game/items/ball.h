#error "The item model's board interface was renamed so the concrete board class can keep the name Ball: include game/items/ball_actor.h (class BallActor) and derive the board's Ball from it."
