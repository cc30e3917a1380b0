// The player's module.
