// The manager's module.
