// Prints one known line on USART0 at 115200 baud (16 MHz) and sleeps with interrupts off,
// which ends the simulation.
#include <avr/io.h>
#include <avr/interrupt.h>
#include <avr/sleep.h>
static void put(char c) { while (!(UCSR0A & (1 << UDRE0))) {} UDR0 = c; }
int main(void) {
    UBRR0H = 0; UBRR0L = 8; UCSR0B = (1 << TXEN0); UCSR0C = (1 << UCSZ01) | (1 << UCSZ00);
    for (const char* p = "VORTAN programmed this chip\n"; *p; ++p) put(*p);
    while (!(UCSR0A & (1 << TXC0))) {}
    cli(); sleep_enable(); sleep_cpu();
    return 0;
}
