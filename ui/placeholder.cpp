// the window follows
