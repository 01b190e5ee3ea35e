data:
Type: boolean, integer;
Method:
  integer brighter(integer,integer);
Constant:
  integer max_level:="10";
end data

module Lamp : 
Input:
press,
level: integer
;
Output:
light,
count: integer
;
automaton
state: Off geometry: <3.0,3.0> 1.0; 
state: On / light,count(1) geometry: <9.0,3.0> 1.0; 
state: Broken final geometry: <9.0,8.0> 1.0; 

transition:
initial  []  strong-> Off geometry: <1.5,2.5>; 
Off  [ press]  strong-> On geometry: <6,2.5>; 
On  [press]  weak-> Off geometry: <6,5>; 
On  [ level]  strong-> Broken geometry: <9.5,5.5>; 
end

