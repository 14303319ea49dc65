/* Declares low_value(), which takes no arguments and returns an int. */
int low_value(void);
